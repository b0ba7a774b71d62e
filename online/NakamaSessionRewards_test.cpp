// The session's server rewards.
#include <gtest/gtest.h>

#include "online/SessionTestSupport.h"

using namespace game;
using namespace game::session_test;

namespace {}  // namespace
