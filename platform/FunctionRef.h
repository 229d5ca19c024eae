// TFunctionRef: a non-owning reference to something callable, two pointers
// wide: a receiver and a plain function that calls it. No allocation, one
// indirect call, so it serves the token callback as well as the progress
// hooks. The receiver must outlive the reference. A default reference calls
// nothing (for results other than void: returns a value-initialised one) and
// tests false.
#pragma once

namespace lexaret {

template <class Signature>
class TFunctionRef;

template <class R, class... Args>
class TFunctionRef<R(Args...)> {
 public:
  using TFunction = R (*)(void* receiver, Args... args);

  TFunctionRef() = default;
  TFunctionRef(void* receiver, TFunction function) : receiver_(receiver), function_(function) {}

  // A member function: TFunctionRef<...>::Bind<&TSarvent::ProcessToken>(this).
  template <auto Method, class TReceiver>
  static TFunctionRef Bind(TReceiver* receiver) {
    return TFunctionRef(receiver, [](void* r, Args... args) -> R {
      return (static_cast<TReceiver*>(r)->*Method)(static_cast<Args>(args)...);
    });
  }

  // Any callable object, which must outlive the reference.
  template <class TCallable>
  static TFunctionRef Of(TCallable& callable) {
    return TFunctionRef(&callable, [](void* r, Args... args) -> R {
      return (*static_cast<TCallable*>(r))(static_cast<Args>(args)...);
    });
  }

  R operator()(Args... args) const { return function_(receiver_, static_cast<Args>(args)...); }
  explicit operator bool() const { return receiver_ != nullptr; }

 private:
  static R Nothing(void*, Args...) { return R(); }

  void* receiver_ = nullptr;
  TFunction function_ = &Nothing;
};

}  // namespace lexaret
