#pragma once
// Base of scene components of which a scene holds one instance: the class publishes it in
// `T::Obj` (in Awake, or where its design says) and others reach it only through that field,
// testing it first. The field is cleared when that instance is destroyed, and only then.
#include "engine/core/Component.h"

namespace kestrel {

template <typename T>
class OneInstance : public engine::Component {
public:
    static inline T* Obj = nullptr;

    void OnDestroy() override {
        if (Obj == static_cast<T*>(this)) Obj = nullptr;
    }

protected:
    void publish() { Obj = static_cast<T*>(this); }
};

}  // namespace kestrel
