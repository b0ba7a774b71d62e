// A bag of named values of any type: the data of a scene load (mission id,
// vehicle flag, last scene...) filled by the code that asks for the change
// and read back by key and type in the loaded scene, and a reusable
// parameter bag of gameplay steps. Its JSON form is for logs and tests.
#pragma once

#include <any>
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/data/ISerializable.h"
#include "core/errors/IRecyclable.h"

namespace game {

// Receives one value as the container's JSON writer renders it.
class JsonValueSink {
public:
    virtual void Null() = 0;
    virtual void Bool(bool value) = 0;
    virtual void Signed(int64_t value) = 0;
    virtual void Unsigned(uint64_t value) = 0;
    virtual void Float(double value) = 0;
    virtual void Text(std::string_view value) = 0;
    virtual void Json(const nlohmann::ordered_json& value) = 0;
    // A record's own JSON text, nested as an object.
    virtual void JsonText(std::string_view json) = 0;
    virtual void BeginArray() = 0;
    virtual void EndArray() = 0;
    virtual void EmptyObject() = 0;

protected:
    ~JsonValueSink() = default;
};

namespace data_detail {

template <class T>
struct IsSharedPtr : std::false_type {};
template <class U>
struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class U>
struct IsOptional<std::optional<U>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class U, class A>
struct IsVector<std::vector<U, A>> : std::true_type {};

// The types that can hold null, as references can; a stored null reads back
// as any of them.
template <class T>
concept Nullable = std::is_pointer_v<T> || std::is_null_pointer_v<T> || IsSharedPtr<T>::value ||
    IsOptional<T>::value;

// Texts are kept as std::string, whatever form the caller passed.
template <class T>
using Stored = std::conditional_t<std::is_convertible_v<const T&, std::string_view> &&
                                      !std::is_null_pointer_v<T>,
                                  std::string, std::decay_t<T>>;

// An enumeration is boxed as its underlying integer, so the two read each other.
template <class T, bool = std::is_enum_v<T>>
struct FamilyOf {
    using type = T;
};
template <class T>
struct FamilyOf<T, true> {
    using type = std::underlying_type_t<T>;
};
template <class T>
using Family = typename FamilyOf<T>::type;

template <class T>
bool IsNull(const T& value) {
    if constexpr (std::is_null_pointer_v<T>) {
        return true;
    } else if constexpr (IsOptional<T>::value) {
        return !value.has_value();
    } else {
        return value == nullptr;
    }
}

template <class T>
void WriteValue(const T& value, JsonValueSink& sink) {
    if constexpr (std::same_as<T, bool>) {
        sink.Bool(value);
    } else if constexpr (std::is_enum_v<T>) {
        WriteValue(static_cast<std::underlying_type_t<T>>(value), sink);
    } else if constexpr (std::integral<T> && std::is_signed_v<T>) {
        sink.Signed(value);
    } else if constexpr (std::integral<T>) {
        sink.Unsigned(value);
    } else if constexpr (std::floating_point<T>) {
        sink.Float(static_cast<double>(value));
    } else if constexpr (std::same_as<T, std::string>) {
        sink.Text(value);
    } else if constexpr (std::same_as<T, nlohmann::ordered_json>) {
        sink.Json(value);
    } else if constexpr (Nullable<T>) {
        if constexpr (std::is_null_pointer_v<T> || std::is_void_v<std::remove_pointer_t<T>>) {
            sink.Null();
        } else if (IsNull(value)) {
            sink.Null();
        } else {
            WriteValue(*value, sink);
        }
    } else if constexpr (std::derived_from<T, ISerializable>) {
        sink.JsonText(value.ToJson());
    } else if constexpr (IsVector<T>::value) {
        sink.BeginArray();
        for (const auto& element : value)
            WriteValue(element, sink);
        sink.EndArray();
    } else {
        // A record with no JSON form of its own.
        sink.EmptyObject();
    }
}

template <class T>
void WriteBoxed(const std::any& box, JsonValueSink& sink) {
    if constexpr (std::is_enum_v<T>) {
        WriteValue(static_cast<T>(std::any_cast<Family<T>>(box)), sink);
    } else {
        WriteValue(std::any_cast<const T&>(box), sink);
    }
}

template <class T>
bool IsDefault(const T& value) {
    if constexpr (std::same_as<T, std::string>) {
        return false;  // a text is never the null default, even when empty
    } else if constexpr (Nullable<T>) {
        return IsNull(value);
    } else if constexpr (std::equality_comparable<T> && std::default_initializable<T>) {
        return value == T{};
    } else {
        return false;
    }
}

}  // namespace data_detail

class GenericDataContainer : public IRecyclable, public ISerializable {
public:
    GenericDataContainer() = default;

    // With defaultValueCheck a default value (false, 0, enumeration value 0,
    // null) is not registered. A present key is replaced only with `update`;
    // otherwise the duplicate is logged and the stored value stays.
    template <class T>
    void RegisterKeyValue(std::string_view key, const T& value, bool update = false,
                          bool defaultValueCheck = true);
    // Adds or replaces; a skipped default leaves an older value in place.
    template <class T>
    void RegisterOrUpdateKeyValue(std::string_view key, const T& value,
                                  bool defaultValueCheck = true) {
        RegisterKeyValue(key, value, HasValue(key), defaultValueCheck);
    }
    // True when the key holds a T (an enumeration and its underlying integer
    // count as one type; a stored null is a valid pointer, shared_ptr or
    // optional). No conversion is made: another type is logged and gives
    // false, with `value` left at its default. A missing key is silent.
    template <class T>
    bool GetValue(std::string_view key, T& value) const;
    bool HasValue(std::string_view key) const { return Find(key) != nullptr; }

    // Removes every key.
    void Recycle(bool recycleAll = false) override;
    // Empties this container, then takes the other's pairs in their order,
    // except those holding null. Copying from itself changes nothing.
    void CopyFrom(const GenericDataContainer& other);

    // One JSON object with a member per key, in insertion order.
    virtual std::string ToString() const { return ToJson(); }
    std::string ToJson() const override;
    // Removes every key, then UpdateOrCreateValues.
    bool FromJson(std::string_view jsonString) override;
    // Adds or replaces every member of a JSON object, keeping the other keys:
    // whole numbers come back as int32_t (int64_t or uint64_t beyond its
    // range), other numbers as double, then std::string, bool, null, and
    // lists and nested objects as nlohmann::ordered_json. False for an
    // empty text, and, logged, for one that is no JSON object.
    bool UpdateOrCreateValues(std::string_view keyValuesJSON);

private:
    struct Entry {
        std::string key;
        std::any value;  // empty: null
        const std::type_info* type = nullptr;
        void (*write)(const std::any&, JsonValueSink&) = nullptr;
    };

    template <class T>
    static Entry Box(std::string_view key, const T& value);
    const Entry* Find(std::string_view key) const;
    Entry* Find(std::string_view key);
    void Put(Entry entry);
    static void LogDuplicate(std::string_view key);
    static void LogWrongType(const std::type_info& asked, const Entry& entry);

    std::vector<Entry> m_keyValues;
};

template <class T>
GenericDataContainer::Entry GenericDataContainer::Box(std::string_view key, const T& value) {
    Entry entry;
    entry.key = key;
    if constexpr (data_detail::Nullable<T>) {
        if (data_detail::IsNull(value))
            return entry;
    }
    using F = data_detail::Family<T>;
    entry.value = std::any(std::in_place_type<F>, static_cast<F>(value));
    entry.type = &typeid(T);
    entry.write = &data_detail::WriteBoxed<T>;
    return entry;
}

template <class T>
void GenericDataContainer::RegisterKeyValue(std::string_view key, const T& value, bool update,
                                            bool defaultValueCheck) {
    using S = data_detail::Stored<T>;
    if constexpr (std::is_pointer_v<T> && std::same_as<S, std::string>) {
        if (value == nullptr) {  // a null text is a null reference
            RegisterKeyValue(key, nullptr, update, defaultValueCheck);
            return;
        }
    }
    const S stored(value);
    if (defaultValueCheck && data_detail::IsDefault(stored))
        return;
    if (Entry* present = Find(key)) {
        if (update)
            *present = Box(key, stored);
        else
            LogDuplicate(key);
        return;
    }
    m_keyValues.push_back(Box(key, stored));
}

template <class T>
bool GenericDataContainer::GetValue(std::string_view key, T& value) const {
    value = T{};
    const Entry* entry = Find(key);
    if (entry == nullptr)
        return false;
    if (!entry->value.has_value()) {
        if constexpr (data_detail::Nullable<T>)
            return true;
        LogWrongType(typeid(T), *entry);
        return false;
    }
    if (const auto* stored = std::any_cast<data_detail::Family<T>>(&entry->value)) {
        value = static_cast<T>(*stored);
        return true;
    }
    LogWrongType(typeid(T), *entry);
    return false;
}

}  // namespace game
