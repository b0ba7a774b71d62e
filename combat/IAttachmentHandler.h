// How a scene object accepts placed items (traps, mines, charges): the attach
// sequence asks the object it aims at whether it can take one, where, and
// then parents the placed object to it.
#pragma once

namespace platform {
class GameObject;
class Transform;
struct Vector3;
}  // namespace platform

namespace game {

class IAttachmentHandler {
public:
    virtual ~IAttachmentHandler() = default;
    virtual bool IsUsable() const = 0;
    // Added (times ten) to a target's score bonus, so higher wins.
    virtual float Priority() const = 0;
    // Parents the object to the attach point `index`; false when it cannot.
    virtual bool Attach(platform::GameObject* obj, int index) = 0;
    // The attach point that a placement from `source` would use.
    virtual bool GetPointEstimate(const platform::Vector3& source, platform::Vector3& point,
                                  platform::Vector3& normal, platform::Transform*& parent) = 0;
};

}  // namespace game
