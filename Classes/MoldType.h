#pragma once
#include <string>

#include "engine/io/PropertyMap.h"

// One kind of mold the player can collect and fire: its picture, rarity, the stars needed before it
// can turn up as a special mold, and the text shared when it is found.
class MoldType {
public:
    virtual ~MoldType() = default;

    virtual int getRare() const { return rare; }
    virtual void setRare(int value) { rare = value; }
    virtual std::string getName() const { return name; }
    virtual void setName(const std::string& value) { name = value; }
    virtual std::string getFileName() const { return fileName; }
    virtual void setFileName(const std::string& value) { fileName = value; }
    virtual int getID() const { return id; }
    virtual void setID(int value) { id = value; }
    virtual int getNeedStar() const { return needStar; }
    virtual void setNeedStar(int value) { needStar = value; }
    virtual std::string getTweetText() const { return tweetText; }
    virtual void setTweetText(const std::string& value) { tweetText = value; }

    // Fills the type from its entry of "mold_type.plist"; the share text keeps the device language of
    // this moment. Missing or mistyped keys are reported with the type's key.
    void init(const std::string& key, const engine::PropertyMap& entry);

    // Whether the type turns up now: the player holds at least `needStar` stars and r, a uniform draw
    // from [0, 1), is below 0.001 (one chance in a thousand).
    bool judgeGet(float r, int stars) const;

private:
    int rare = 0;
    std::string name;
    std::string fileName;
    int id = 0;
    int needStar = 0;
    std::string tweetText;
};
