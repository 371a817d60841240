#pragma once

namespace engine {

class Object;
class GameObject;

// The game object a track binding stands for: itself, or a component's object.
GameObject* BoundGameObject(Object* binding);

}  // namespace engine
