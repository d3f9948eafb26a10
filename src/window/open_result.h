#pragma once

// Hands the selected result to the shell, which opens it with the
// application associated with it.
void openSelectedResult();
