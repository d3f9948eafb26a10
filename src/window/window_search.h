#pragma once
// The search engine's inputs and outputs, as the main window holds them.
#include "engine/listing/search_request.h"
#include "window/search_report.h"
#include "window/stop_input.h"

// The five inputs as the controls hold them now, in the order they are
// captured: the two check boxes, then the three text boxes.
SearchInputs readSearchInputs();

// One whole search from the window's inputs into its result list, under the
// wait cursor, until it ends or `stop` asks it to; what it had to tell the
// user, to be said once the wait is over.
SearchReport searchFromWindow(StopInput& stop);
