// Small operations the game calls on engine objects: required-component
// look-ups that log what is missing, single-axis position and velocity
// changes, layer changes over a hierarchy, rotation clamps and countdown
// texts.
#pragma once

#include <string>
#include <string_view>

#include "core/util/TypeName.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"

namespace platform {
class Rigidbody;
}

namespace game {

class PeltoExtensionMethods {
public:
    PeltoExtensionMethods() = delete;

    enum class TIME_FORMAT { ToMilliseconds = 0, ToSeconds = 1 };

    // The T on the same object as the source (a component or a game object).
    // When there is none, logs "[ERROR] You need the component {0} in the
    // GameObject {1} in the script: {2}" (T, the object, the source's type)
    // and returns false. The Ref forms store a handle, for fields.
    template <class T>
    static bool GetRequiredComponent(const platform::Component* sourceComponent,
                                     T*& requiredComponent) {
        return Require(sourceComponent, sourceComponent ? sourceComponent->gameObject() : nullptr,
                       false, requiredComponent);
    }
    template <class T>
    static bool GetRequiredComponent(const platform::GameObject* sourceObject,
                                     T*& requiredComponent) {
        return Require(sourceObject, sourceObject, false, requiredComponent);
    }
    // The same for a T that core declares and a subsystem above it
    // implements: the log names the implementing component, componentName.
    template <class T>
    static bool GetRequiredComponent(const platform::Component* sourceComponent,
                                     T*& requiredComponent, std::string_view componentName) {
        return Require(sourceComponent, sourceComponent ? sourceComponent->gameObject() : nullptr,
                       false, requiredComponent, componentName);
    }
    template <class T>
    static bool GetRequiredComponent(const platform::Component* sourceComponent,
                                     platform::Ref<T>& requiredComponent) {
        T* found = nullptr;
        const bool ok = GetRequiredComponent<T>(sourceComponent, found);
        requiredComponent = found;
        return ok;
    }
    template <class T>
    static bool GetRequiredComponent(const platform::GameObject* sourceObject,
                                     platform::Ref<T>& requiredComponent) {
        T* found = nullptr;
        const bool ok = GetRequiredComponent<T>(sourceObject, found);
        requiredComponent = found;
        return ok;
    }

    // The first T on the object or its active children, depth first. When
    // there is none, logs "[ERROR] You need the component {0} in one of the
    // children of the GameObject {1} in the script: {2}" and returns false.
    template <class T>
    static bool GetRequiredComponentInChildren(const platform::Component* sourceComponent,
                                               T*& requiredComponent) {
        return Require(sourceComponent, sourceComponent ? sourceComponent->gameObject() : nullptr,
                       true, requiredComponent);
    }
    template <class T>
    static bool GetRequiredComponentInChildren(const platform::GameObject* sourceObject,
                                               T*& requiredComponent) {
        return Require(sourceObject, sourceObject, true, requiredComponent);
    }
    template <class T>
    static bool GetRequiredComponentInChildren(const platform::Component* sourceComponent,
                                               platform::Ref<T>& requiredComponent) {
        T* found = nullptr;
        const bool ok = GetRequiredComponentInChildren<T>(sourceComponent, found);
        requiredComponent = found;
        return ok;
    }
    template <class T>
    static bool GetRequiredComponentInChildren(const platform::GameObject* sourceObject,
                                               platform::Ref<T>& requiredComponent) {
        T* found = nullptr;
        const bool ok = GetRequiredComponentInChildren<T>(sourceObject, found);
        requiredComponent = found;
        return ok;
    }

    // Replace one coordinate of the world (or local) position.
    static void SetPositionX(platform::Transform* _source, float x);
    static void SetPositionY(platform::Transform* _source, float y);
    static void SetPositionZ(platform::Transform* _source, float z);
    static void SetLocalPositionX(platform::Transform* _source, float x);
    static void SetLocalPositionY(platform::Transform* _source, float y);
    static void SetLocalPositionZ(platform::Transform* _source, float z);
    // Replace one component of a rigid body's velocity.
    static void SetVelocityX(platform::Rigidbody* _source, float x);
    static void SetVelocityY(platform::Rigidbody* _source, float y);
    static void SetVelocityZ(platform::Rigidbody* _source, float z);

    // ToSeconds: "mm:ss" (hours are dropped); ToMilliseconds: "mm:ss:ff", the
    // first two digits of the milliseconds. The largest float, and any time
    // that is no duration (NaN, infinite, beyond the longest span), logs
    // "[ERROR] Format overflow" and gives "[ERROR] Format Owerflow".
    static std::string FormatFloatToTime(float _time, TIME_FORMAT _timeFormat);

    // Keeps each Euler angle within _clampVector's degrees of 0, either way.
    static platform::Quaternion ClampAxisRotation(platform::Quaternion _source,
                                                  platform::Vector3 _clampVector);

    // The layer of the object and of every descendant.
    static void SetLayersInRootAndChildren(platform::Transform* transform, int layer);
    // Only where the object or descendant is on oldLayer.
    static void SetLayersInRootAndChildren(platform::Transform* transform, int oldLayer, int layer);
    // Descendants only (not the object itself), depth first; oldLayer -1
    // changes every one.
    static void SetLayerInChildren(platform::Transform* transform, int layer, int oldLayer = -1);

private:
    // An empty componentName names T.
    template <class T>
    static bool Require(const platform::Object* source, const platform::GameObject* owner,
                        bool inChildren, T*& out, std::string_view componentName = {}) {
        out = nullptr;
        if (owner != nullptr)
            out = inChildren ? owner->GetComponentInChildren<T>() : owner->GetComponent<T>();
        if (out != nullptr)
            return true;
        LogMissing(inChildren, componentName.empty() ? TypeNameOf<T>() : std::string(componentName),
                   owner != nullptr ? owner->name() : "null",
                   source != nullptr ? TypeNameOf(typeid(*source)) : "null");
        return false;
    }
    static void LogMissing(bool inChildren, const std::string& component,
                           std::string_view objectName, const std::string& script);
};

}  // namespace game
