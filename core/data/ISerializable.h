// The library's own JSON persistence of an object: its text form, and
// reading itself back from one.
#pragma once

#include <string>
#include <string_view>

namespace game {

class ISerializable {
public:
    virtual ~ISerializable() = default;
    virtual std::string ToJson() const = 0;
    // False, with the reason logged, when the text cannot be read.
    virtual bool FromJson(std::string_view jsonString) = 0;
};

}  // namespace game
