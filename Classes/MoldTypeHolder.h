#pragma once
#include <map>
#include <memory>
#include <string>

#include "MoldType.h"

// The mold types of "mold_type.plist", loaded on first use and kept for the process, so the types
// can be held by plain pointer anywhere. Types are walked in key order, the same on every machine.
class MoldTypeHolder {
public:
    static constexpr const char* kFileName = "mold_type.plist";

    static MoldTypeHolder* getInstance();
    // Drops the catalog so that the next getInstance loads it again; every MoldType pointer handed out
    // before dies with it. Tests only.
    static void resetForTesting();

    std::map<std::string, MoldType*> getTypes() const;
    // The first type in key order with that ID, or null.
    MoldType* getTypeByID(int id) const;
    // The type stored under the key, or null.
    MoldType* getTypeByKey(const std::string& key) const;

private:
    MoldTypeHolder();
    void checkRequiredTypes() const;

    std::map<std::string, std::unique_ptr<MoldType>> types;
};
