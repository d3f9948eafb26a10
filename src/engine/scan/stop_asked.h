#pragma once
// Asked while a candidate is read, before each piece, so that a file of
// gigabytes does not hold a stop up (a piece takes linear time whatever the
// text): true ends the read. It is asked on the thread that tests, so it must
// be safe to ask from any thread, and cheap.
#include <functional>

using StopAsked = std::function<bool()>;
