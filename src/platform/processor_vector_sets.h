#pragma once
// The vector instruction sets of the processor this program runs on, asked
// once.
#include "platform/vector_sets.h"

const VectorSets& processorVectorSets();
