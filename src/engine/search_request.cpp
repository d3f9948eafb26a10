#include "engine/search_request.h"

SearchRequest TheSearchRequest;
