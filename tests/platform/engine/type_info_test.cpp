/*
 * Checks that a name registered twice in a class's Bind throws, with a message that gives the file
 * and line of both registrations. Each class records the line of its first registration,
 * RegistrationError triggers the binding and returns the message, and the test compares the two.
 */
#include "platform/engine/type_info.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/engine/component.h"

namespace {

// Classes whose Bind registers a name twice, as a copied line or a mixin
// registering what its carrier already has would.
class TwiceOp : public platform::Behaviour<TwiceOp> {
 public:
  static constexpr const char* kTypeName = "TwiceOp";
  // The first Op call stands two lines below and the second right after it, as the test expects
  // firstLine + 1. An added line would break the match.
  static constexpr int kFirstLine = __LINE__ + 2;
  static void Bind(platform::Binder<TwiceOp>& b) {
    b.Op("Go", &TwiceOp::Go);
    b.Op("Go", &TwiceOp::Stop);
  }
  void Go() {}
  void Stop() {}
};

class TwiceField : public platform::Behaviour<TwiceField> {
 public:
  static constexpr const char* kTypeName = "TwiceField";
  // Counted as in TwiceOp, so the lines down to the second Field call must stay together.
  static constexpr int kFirstLine = __LINE__ + 2;
  static void Bind(platform::Binder<TwiceField>& b) {
    b.Field("speed", &TwiceField::speed);
    b.Field("speed", &TwiceField::other);
  }
  float speed = 0, other = 0;
};

// When nothing is thrown the text "no error" comes back, so the comparison fails with a readable
// message.
template <class T>
std::string RegistrationError() {
  try {
    platform::TypeInfoOf<T>();
  } catch (const std::logic_error& e) {
    return e.what();
  }
  return "no error";
}

TEST(TypeInfo, ANameRegisteredTwiceIsAnErrorNamingBothPlaces) {
  const std::string here = __FILE__;
  const struct {
    std::string error, what;
    int firstLine;
  } cases[] = {
      {RegistrationError<TwiceOp>(), "operation Go of TwiceOp registered twice", TwiceOp::kFirstLine},
      {RegistrationError<TwiceField>(), "field speed of TwiceField registered twice", TwiceField::kFirstLine},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.error, c.what + ": at " + here + ":" + std::to_string(c.firstLine) + " and at " + here + ":" +
                           std::to_string(c.firstLine + 1));
  }
}

}  // namespace
