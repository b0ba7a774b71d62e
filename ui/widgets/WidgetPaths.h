// How widgets configured in a template name the objects they work with: a
// path below the widget's own object, as Transform::Find takes it ("" for
// the object itself), resolved once the widget wakes.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"

namespace game {

// The first T at the path, or null with an error naming the widget and the
// field. A GameObject part is the object at the path itself.
template <class T>
T* FindWidgetPart(const platform::Component& owner, std::string_view path, std::string_view field) {
    platform::Transform* t = path.empty() ? owner.transform() : owner.transform()->Find(path);
    auto fail = [&](const std::string& what) {
        platform::Debug::LogError(owner.TypeName() + " on '" + owner.gameObject()->name() +
                                  "': " + what);
    };
    if constexpr (std::is_same_v<T, platform::GameObject>) {
        if (t == nullptr)
            fail("nothing at '" + std::string(path) + "' for " + std::string(field));
        return t != nullptr ? t->gameObject() : nullptr;
    } else {
        T* part = t != nullptr ? t->gameObject()->template GetComponent<T>() : nullptr;
        if (part == nullptr)
            fail("nothing fitting " + std::string(field) + " at '" + std::string(path) + "'");
        return part;
    }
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

// A template's list of paths below the widget, each resolved when it wakes;
// a missing field leaves the list as it is.
template <class T>
void ReadWidgetPaths(platform::JsonReader& reader, std::string_view key,
                     std::vector<WidgetPart<T>>& parts) {
    std::vector<std::string> paths;
    if (!reader.Optional(key, paths))
        return;
    parts.clear();
    for (std::string& path : paths) {
        WidgetPart<T>& part = parts.emplace_back();
        part.path = std::move(path);
        part.named = true;
    }
}

// A widget lists its parts once, each with its template field, in a private
//     template <class F>
//     void ForEachPart(F&& f) { f(m_title, "m_title"); f(m_close, "m_close"); }
// and walks that list with ForEachPart(PartReader(reader)) when it reads its
// template and ForEachPart(PartResolver(*this)) when its parts resolve. A
// derived widget lists only its own parts: the base reads and resolves its
// own.
class PartReader {
public:
    explicit PartReader(platform::JsonReader& reader) : m_reader(reader) {}
    template <class T>
    void operator()(WidgetPart<T>& part, std::string_view field) const {
        part.Read(m_reader, field);
    }

private:
    platform::JsonReader& m_reader;
};

class PartResolver {
public:
    explicit PartResolver(const platform::Component& owner) : m_owner(owner) {}
    template <class T>
    void operator()(WidgetPart<T>& part, std::string_view field) const {
        part.Resolve(m_owner, field);
    }

private:
    const platform::Component& m_owner;
};

}  // namespace game
