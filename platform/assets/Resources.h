// The resources built into the app: definition assets that ship with the
// build itself rather than with its content, each "<name>.json" of the
// resources folder holding one asset ({ "type": "FeatureConfigSO", ... }).
// They are read by name, once, and kept for the program's life; unlike the
// definitions, an engine reset does not drop them.
#pragma once

#include <filesystem>
#include <string_view>
#include <type_traits>

#include "platform/assets/ScriptableObject.h"

namespace platform {

class Resources {
public:
    // Default: the "resources" folder of the build's assets.
    static void SetFolder(const std::filesystem::path& folder);
    static const std::filesystem::path& Folder();

    // The resource, parsed on the first call for its name; null, with one
    // error logged for that first call, when it is missing, broken or not a T.
    // A failed name is not read again.
    template <class T>
    static const T* Load(std::string_view name) {
        static_assert(std::is_base_of_v<ScriptableObject, T>);
        const ScriptableObject* asset = LoadAny(name);
        const T* typed = dynamic_cast<const T*>(asset);
        if (asset != nullptr && typed == nullptr)
            ReportWrongType(name);
        return typed;
    }
    static const ScriptableObject* LoadAny(std::string_view name);

    // A name that stays inside the resources folder: not empty, no path
    // separators, not "." or "..".
    static bool IsPlainName(std::string_view name);

private:
    static void ReportWrongType(std::string_view name);
};

}  // namespace platform
