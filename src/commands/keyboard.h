#pragma once

// The keyboard commands: mode, colour, pixel size, delay, clear and quit.
// The window's key callback and the descriptor player both press them; x and
// y are the mouse position GLUT reports, never used.
void keyboard(unsigned char key, int x, int y);
