// How widgets configured in a template name the objects they work with: a
// path below the widget's own object, as Transform::Find takes it ("" for
// the object itself), resolved once the widget wakes.
#pragma once

#include <string>
#include <string_view>

#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"

namespace game {

// The first T at the path, or null with an error naming the widget and the
// field.
template <class T>
T* FindWidgetPart(const platform::Component& owner, std::string_view path, std::string_view field) {
    platform::Transform* t = path.empty() ? owner.transform() : owner.transform()->Find(path);
    T* part = t != nullptr ? t->gameObject()->template GetComponent<T>() : nullptr;
    if (part == nullptr) {
        platform::Debug::LogError(owner.TypeName() + " on '" + owner.gameObject()->name() +
                                  "': nothing fitting " + std::string(field) + " at '" +
                                  std::string(path) + "'");
    }
    return part;
}

// A reference named by a template: the path until the widget wakes.
template <class T>
struct WidgetPart {
    platform::Ref<T> ref;
    std::string path;
    bool named = false;

    T* Get() const { return ref.Get(); }
    void Set(T* part) {
        ref = part;
        named = false;
    }
    // An optional path field of the widget's template.
    void Read(platform::JsonReader& reader, std::string_view key) {
        if (reader.Has(key))
            named = reader.Optional(key, path);
    }
    // Resolves a named path once; a reference set in code wins.
    void Resolve(const platform::Component& owner, std::string_view field) {
        if (!named || ref)
            return;
        named = false;
        ref = FindWidgetPart<T>(owner, path, field);
    }
};

}  // namespace game
