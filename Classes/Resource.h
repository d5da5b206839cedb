#pragma once
#include <cstdint>
#include <string>

// One loadable resource shared by every screen that requests it, reference counted by request.
// `requestedRef` follows the requests as they come; `appliedRef` is the count as of the last reflect,
// so 0 there means "not loaded".
class Resource {
public:
    virtual ~Resource() = default;

    virtual void load() {}
    virtual void unload() {}
    // Writes the resource and its counts to the log.
    virtual void dump() const = 0;

    const std::string& getFileName() const { return fileName; }
    void setFileName(const std::string& name) { fileName = name; }

    bool needLoad() const { return appliedRef == 0 && requestedRef > 0; }
    bool needUnload() const { return appliedRef > 0 && requestedRef == 0; }
    void reflectRef() { appliedRef = requestedRef; }
    void addRef() { ++requestedRef; }
    void decRef() { --requestedRef; }
    int32_t getAppliedRef() const { return appliedRef; }
    int32_t getRequestedRef() const { return requestedRef; }

protected:
    // "Resource:<kind> <file name>" and "Ref <applied>=><requested>".
    void dumpAs(const char* kind) const;

private:
    int32_t appliedRef = 0;
    int32_t requestedRef = 0;
    std::string fileName;
};
