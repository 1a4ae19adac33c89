#pragma once
// The walk is public (state dumps use it); kept here so the toolkit's own includes stay short.
#include "engine/ui/UITree.hpp"
