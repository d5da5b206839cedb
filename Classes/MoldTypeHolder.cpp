/*
 * Loads the mold catalog once, on the first getInstance call, and answers lookups by key or ID.
 * The constructor turns each entry into a MoldType and then checks that the two types a new player
 * depends on exist. The holder owns the types and hands out plain pointers to them.
 */
#include "MoldTypeHolder.h"

#include "CatalogReader.h"

namespace {

std::unique_ptr<MoldTypeHolder> instance;

}  // namespace

MoldTypeHolder* MoldTypeHolder::getInstance() {
    if (!instance) instance.reset(new MoldTypeHolder());
    return instance.get();
}

void MoldTypeHolder::resetForTesting() {
    // Destroys the types too, so pointers obtained earlier must not be used afterwards.
    instance.reset();
}

MoldTypeHolder::MoldTypeHolder() {
    engine::PropertyValue root;
    if (CatalogReader::readFile(kFileName, engine::PlistRoot::Map, root)) {
        for (const auto& [key, value] : root.asMap()) {
            if (!value.isMap())
                CatalogReader::reportIn(kFileName, "type \"" + key + "\" is not a dictionary");
            auto type = std::make_unique<MoldType>();
            type->init(key, value.asMap());
            types[key] = std::move(type);
        }
    }
    // Runs even when the file could not be read, so the missing types are reported as well.
    checkRequiredTypes();
}

// The collection starts with the key "mold" and the type in use with ID 0; without them a new player
// would have nothing to fire.
void MoldTypeHolder::checkRequiredTypes() const {
    if (!getTypeByKey("mold")) CatalogReader::reportIn(kFileName, "no type under the key \"mold\"");
    if (!getTypeByID(0)) CatalogReader::reportIn(kFileName, "no type with the ID 0");
}

std::map<std::string, MoldType*> MoldTypeHolder::getTypes() const {
    std::map<std::string, MoldType*> copy;
    for (const auto& [key, type] : types) copy[key] = type.get();
    return copy;
}

MoldType* MoldTypeHolder::getTypeByID(int id) const {
    for (const auto& [key, type] : types) {
        // If two types share an ID, the first one met is returned.
        if (type->getID() == id) return type.get();
    }
    return nullptr;
}

MoldType* MoldTypeHolder::getTypeByKey(const std::string& key) const {
    auto found = types.find(key);
    return found == types.end() ? nullptr : found->second.get();
}
