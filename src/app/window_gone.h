#pragma once

// Ends the program, as closing the window does (status 0), when another
// client destroys the window: GLUT itself would go on without one.
void endWhenWindowDestroyed();
