// What the persistent database needs from a persistent variable: take an imported value, and
// hand its own value out for export.
#pragma once

#include "game/persistence/variables/DBValue.h"

namespace BaseArchitecture::Variables {

/// The persistent variables also derive from a plain variable whose GetValue returns the typed
/// value, so the interface's GetValue forwards to GetDBValue (reach it through an IDBVariable
/// reference). A variable leaves DBManager's registry when it is destroyed.
class IDBVariable {
public:
    IDBVariable() = default;
    IDBVariable(const IDBVariable&) = delete;
    IDBVariable& operator=(const IDBVariable&) = delete;
    virtual ~IDBVariable();

    /// Converts a loosely typed value to the variable's type and stores it.
    virtual void Update(const DBValue& value) = 0;
    /// The current value as a loosely typed value.
    DBValue GetValue() const { return GetDBValue(); }

protected:
    virtual DBValue GetDBValue() const = 0;
};

}  // namespace BaseArchitecture::Variables
