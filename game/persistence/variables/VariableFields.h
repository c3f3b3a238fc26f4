// Reading the common fields of a variable asset file, shared by the plain and persistent forms:
// {"type": "Int", "name": "HealthPowerUp", "Value": 0, "DefaultValue": 0,
//  "ResetToDefaultOnPlay": true, "Key": "..."}  (Key only on the persistent forms).
#pragma once

#include <string>

#include "engine/content/JsonFields.h"

namespace BaseArchitecture::Variables::detail {

template <class T>
void LoadVariableFields(const engine::Json& data, engine::ContentErrors& errors,
                        const engine::JsonPointer& where, T& value, T& defaultValue,
                        bool& resetToDefaultOnPlay, std::string* key = nullptr) {
    if (key != nullptr) {
        engine::RejectUnknownFields(
            data, {"type", "name", "Value", "DefaultValue", "ResetToDefaultOnPlay", "Key"}, errors,
            where);
        engine::ReadOptionalField(data, "Key", *key, errors, where);
    } else {
        engine::RejectUnknownFields(
            data, {"type", "name", "Value", "DefaultValue", "ResetToDefaultOnPlay"}, errors, where);
    }
    engine::ReadOptionalField(data, "Value", value, errors, where);
    engine::ReadOptionalField(data, "DefaultValue", defaultValue, errors, where);
    engine::ReadOptionalField(data, "ResetToDefaultOnPlay", resetToDefaultOnPlay, errors, where);
}

}  // namespace BaseArchitecture::Variables::detail
