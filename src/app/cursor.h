#pragma once

// Shows the mouse cursor of the current tool, and another one while a
// two-click shape waits for its second point.
void showToolCursor();
