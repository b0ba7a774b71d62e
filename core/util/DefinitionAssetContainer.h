// A definition asset that wraps one serialisable content record: the
// configuration, an inventory template, sequence parameters. Each concrete
// asset derives from it with its record type and registers itself.
//
// T reads itself from content with `void Deserialize(platform::JsonReader&)`.
#pragma once

#include "platform/assets/ScriptableObject.h"
#include "platform/codec/JsonReader.h"

namespace game {

template <class T>
class DefinitionAssetContainer : public platform::ScriptableObject {
public:
    // The asset's own record, not a copy.
    const T& Content() const { return m_serializableContent; }
    T& Content() { return m_serializableContent; }

    // The record is the object field "m_serializableContent", required.
    void Deserialize(platform::JsonReader& reader) override {
        reader.Object(
            "m_serializableContent",
            [this](platform::JsonReader& content) { m_serializableContent.Deserialize(content); },
            true);
    }

protected:
    DefinitionAssetContainer() = default;

    T m_serializableContent{};
};

}  // namespace game
