#pragma once
// A bot on its way down from the transport: a rigid body that dives forward, steers on a timer,
// turns away from the border or toward the player, and on touching ground hands over to a
// walking ground bot at the same spot.
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "game/Layers.h"

#include <string>

namespace kestrel {

class AIplayercontroller : public engine::Component {
public:
    static constexpr float kDriveFactor = 50.0f;  // velocity = forward x mass x this
    static constexpr float kBorderProbe = 200.0f;

    engine::Ref<engine::Animator> AIanim;
    engine::Ref<engine::Rigidbody> AIplayerrigidbody;
    int layerMask = layermasks::kProbes;
    bool Dontaddforce = false;
    bool CheckLeft = false, CheckRight = false, CheckDown = false;
    float rotX = 30.0f, rotY = 0.0f;
    float Initialroty = 0.0f;
    int Indexvalue = 1;
    engine::Ref<engine::GameObject> Playerobj;
    bool Followplayer = false;
    std::string playertocreate;
    engine::RaycastHit hit;
    engine::Ref<engine::Transform> Leftfoot, Rightfoot;

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnAnimatorIK(int layerIndex) override;

    void CheckDirections();
    void Enableplayernow();

private:
    bool handedOver_ = false;  // one hand-over per activation
};

}  // namespace kestrel
