#pragma once
#include <string>
#include <vector>

namespace validate {

// A resolution the game ships: its folder and how many pixels make one point.
struct Resolution {
    std::string folder;
    float scale;
};

// HD (2x) and SD (1x).
const std::vector<Resolution>& resolutions();

// The assets folder under check. The game finds every file through the engine's search paths, so
// the checks do too: use() points the engine at this folder the way the game does for a resolution.
class ContentFolder {
public:
    // Drops whatever the game's catalogs and the engine's caches hold, so that everything is read
    // from this folder.
    explicit ContentFolder(std::string directory);

    const std::string& directory() const { return directory_; }
    // Search paths resolution folder, "physics", "gamedata", "stages", "share_mold"; the content scale
    // factor of the resolution; an empty sprite-frame cache.
    void use(const Resolution& resolution) const;
    // The file at `relative` inside the folder exists ("HD/tutorial/area1-1jp.png").
    bool has(const std::string& relative) const;
    // Where the search paths find `name`, relative to the folder ("gamedata/area1.plist"); empty when
    // nothing is found.
    std::string find(const std::string& name) const;

private:
    std::string directory_;
};

}  // namespace validate
