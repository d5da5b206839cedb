#pragma once
#include <string>
#include <vector>

#include "VaskDialogBtnConfig.h"
#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/RefPtr.h"
#include "engine/render/SpriteFrame.h"

// Everything a dialog shows and how it is laid out. A plain value; sizes in points, the border in the
// background picture's points.
class VaskDialogConfig {
public:
    virtual ~VaskDialogConfig() = default;

    virtual std::string getBgImgFile() const { return bgImgFile; }
    virtual void setBgImgFile(const std::string& file) { bgImgFile = file; }
    // A frame of the sprite-frame cache, or null; kept alive while the configuration holds it.
    virtual engine::SpriteFrame* getEyeCatch() const { return eyeCatch.get(); }
    virtual void setEyeCatch(engine::SpriteFrame* frame) { eyeCatch = frame; }
    virtual float getBorderWidth() const { return borderWidth; }
    virtual void setBorderWidth(float width) { borderWidth = width; }
    // Only the size counts: the box the eye-catch is fitted into; (0, 0) keeps its own size.
    virtual engine::Rect getEyeCatchRect() const { return eyeCatchRect; }
    virtual void setEyeCatchRect(const engine::Rect& rect) { eyeCatchRect = rect; }
    virtual std::string getTitle() const { return title; }
    virtual void setTitle(const std::string& text) { title = text; }
    virtual float getTitleFontSize() const { return titleFontSize; }
    virtual void setTitleFontSize(float size) { titleFontSize = size; }
    virtual float getContentFontSize() const { return contentFontSize; }
    virtual void setContentFontSize(float size) { contentFontSize = size; }
    // Every "/" is shown as a line break.
    virtual std::string getContent() const { return content; }
    virtual void setContent(const std::string& text) { content = text; }
    virtual std::string getFont() const { return font; }
    virtual void setFont(const std::string& file) { font = file; }
    virtual bool getUseEyeCatchRow() const { return useEyeCatchRow; }
    virtual void setUseEyeCatchRow(bool own) { useEyeCatchRow = own; }
    virtual std::vector<VaskDialogBtnConfig> getBtns() const { return btns; }
    virtual void setBtns(const std::vector<VaskDialogBtnConfig>& buttons) { btns = buttons; }
    virtual std::string getDlgName() const { return dlgName; }
    virtual void setDlgName(const std::string& name) { dlgName = name; }
    virtual float getDlgWidth() const { return dlgWidth; }
    virtual void setDlgWidth(float width) { dlgWidth = width; }
    virtual float getVPadding() const { return vPadding; }
    virtual void setVPadding(float padding) { vPadding = padding; }
    virtual float getHPadding() const { return hPadding; }
    virtual void setHPadding(float padding) { hPadding = padding; }
    virtual float getVSpacing() const { return vSpacing; }
    virtual void setVSpacing(float spacing) { vSpacing = spacing; }
    virtual float getBottomSpace() const { return bottomSpace; }
    virtual void setBottomSpace(float space) { bottomSpace = space; }
    virtual engine::Color3B getTitleColor() const { return titleColor; }
    virtual void setTitleColor(const engine::Color3B& color) { titleColor = color; }
    virtual engine::Color3B getContentColor() const { return contentColor; }
    virtual void setContentColor(const engine::Color3B& color) { contentColor = color; }

    void addBtn(const VaskDialogBtnConfig& button) { btns.push_back(button); }

private:
    std::string bgImgFile;
    engine::RefPtr<engine::SpriteFrame> eyeCatch;
    float borderWidth = 0;
    engine::Rect eyeCatchRect;
    std::string title;
    // Every dialog sets the sizes and paddings below (they have no meaningful default).
    float titleFontSize = 0;
    float contentFontSize = 0;
    std::string content;
    std::string font;
    bool useEyeCatchRow = false;
    std::vector<VaskDialogBtnConfig> btns;
    std::string dlgName;
    float dlgWidth = 0;
    float vPadding = 0;
    float hPadding = 0;
    float vSpacing = 0;
    float bottomSpace = 0;
    engine::Color3B titleColor = engine::Color3B::black();
    engine::Color3B contentColor = engine::Color3B::black();
};
