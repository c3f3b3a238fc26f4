// What the game manager needs from the item catalogue when the gameplay scene starts: prepare,
// then read. The catalogue asset implements it.
#pragma once

namespace game {

class IMetaDataLoader {
public:
    virtual ~IMetaDataLoader() = default;
    /// Empties the item list and prepares the section readers.
    virtual void Init() = 0;
    /// Reads and parses the catalogue resource.
    virtual bool LoadData() = 0;
};

}  // namespace game
