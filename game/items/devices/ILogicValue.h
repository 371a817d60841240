#pragma once
#include <cstdint>
#include <memory>

namespace game {

enum class LogicSocketType : int32_t { Bool = 0, Number = 1 };
enum class SocketDirection : int32_t { Input = 0, Output = 1 };

// A value carried over a data cable. A new one is made for every transmission and never
// changed afterwards, so every input of one transmission can share it.
class ILogicValue {
 public:
  virtual ~ILogicValue() = default;
  virtual LogicSocketType Type() const = 0;
};

using LogicValuePtr = std::shared_ptr<const ILogicValue>;

class BoolValue : public ILogicValue {
 public:
  explicit BoolValue(bool state) : State(state) {}
  LogicSocketType Type() const override { return LogicSocketType::Bool; }
  const bool State;
};

class NumberValue : public ILogicValue {
 public:
  explicit NumberValue(float value) : Value(value) {}
  LogicSocketType Type() const override { return LogicSocketType::Number; }
  const float Value;
};

class LogicSystemAPI {
 public:
  // False for Bool, 0 for Number.
  static LogicValuePtr GetDefaultValue(LogicSocketType type) {
    if (type == LogicSocketType::Bool) return std::make_shared<BoolValue>(false);
    if (type == LogicSocketType::Number) return std::make_shared<NumberValue>(0.0f);
    return nullptr;
  }
};

}  // namespace game
