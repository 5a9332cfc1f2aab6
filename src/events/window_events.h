#pragma once

// Window callbacks. mouse and motion take window coordinates, origin at the
// top left; button and state are GLUT's codes.
void display();
void reshape(int width, int height);
void mouse(int button, int state, int x, int y);
void motion(int x, int y);

// The grid coordinate of a window coordinate: truncation toward zero, rows
// counted from the bottom.
int gridColumnAt(int windowX);
int gridRowAt(int windowY);
