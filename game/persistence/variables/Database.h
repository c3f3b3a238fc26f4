// The persistent variables' storage back end; the shipped one maps onto the stored preferences.
#pragma once

#include <string>

#include "engine/content/ScriptableObject.h"

namespace BaseArchitecture::Variables {

/// Missing keys read as 0, 0.0, false and empty text. SetInt, SetBool and Save reach disk at
/// once; SetFloat and SetString wait for the store's next save. Replace it through
/// DBManager::SetDatabase (tests use a recording back end).
class Database : public engine::ScriptableObject {
public:
    virtual bool HasKey(const std::string& key);
    virtual void Save();
    virtual void SetInt(const std::string& key, int value);
    virtual int GetInt(const std::string& key);
    virtual void SetFloat(const std::string& key, float value);
    virtual float GetFloat(const std::string& key);
    /// Stored as the integer 1 or 0; read as true only when the stored value is 1.
    virtual void SetBool(const std::string& key, bool value);
    virtual bool GetBool(const std::string& key);
    virtual void SetString(const std::string& key, const std::string& value);
    virtual std::string GetString(const std::string& key);
};

}  // namespace BaseArchitecture::Variables
