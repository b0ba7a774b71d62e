// The interface of every save record, and the registry through which a record
// stored under its class name is created again when it is read.
#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/TypeRegistry.h"
#include "platform/io/BinaryStream.h"

namespace game {

class ISerialize {
public:
    virtual ~ISerialize() = default;
    // Appends the record's bytes.
    virtual void Serialize(platform::BinaryWriter& writer) const = 0;
    // Reads the bytes back. `saveGameVersion` is the format version of the
    // file being read, `applicationSaveGameVersion` the one this build writes;
    // a field added by a later version is read only when the file has it.
    virtual void Deserialize(platform::BinaryReader& reader, int saveGameVersion,
                             int applicationSaveGameVersion) = 0;
};

// A list of records as the save holds it: entries may be null.
template <class T>
using RecordList = std::vector<std::shared_ptr<T>>;
template <class T>
using RecordListPtr = std::shared_ptr<RecordList<T>>;

// Record classes by their class name. Each class that a record list may hold
// with a class code registers itself once, in its .cpp file:
//
//   REGISTER_SERIALIZABLE(TaskData);
class SerializableRegistry {
public:
    static platform::TypeRegistry<ISerialize>& Types();
    // The registered name of the record's own class, or "".
    static const std::string& NameOf(const ISerialize& record) {
        return Types().NameOf(std::type_index(typeid(record)));
    }
};

#define SURVIVOR_SERIALIZABLE_CONCAT_INNER(a, b) a##b
#define SURVIVOR_SERIALIZABLE_CONCAT(a, b) SURVIVOR_SERIALIZABLE_CONCAT_INNER(a, b)

#define REGISTER_SERIALIZABLE(Type)                                                          \
    [[maybe_unused]] static const bool SURVIVOR_SERIALIZABLE_CONCAT(s_serializable_,         \
                                                                    __COUNTER__) =           \
        ::game::SerializableRegistry::Types().Register(#Type, std::type_index(typeid(Type)), \
                                                       [] { return std::make_unique<Type>(); })

}  // namespace game
