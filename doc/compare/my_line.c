/* my_line.c: a learner's midpoint line, first octant */
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char **argv) {
    int x0 = atoi(argv[1]), y0 = atoi(argv[2]), x1 = atoi(argv[3]), y1 = atoi(argv[4]);
    int dx = x1 - x0, dy = y1 - y0, d = 2 * dy - dx, x = x0, y = y0;
    printf("%d %d\n", x, y);
    while (x < x1) {
        int tested = d;
        /* For 0 0 5 2, d starts at -1, so y stays and d becomes 3; the next step raises y and
           leaves d at -3. */
        if (d > 0) { y++; d += 2 * (dy - dx); }
        else d += 2 * dy;
        x++;
        printf("%d %d %d\n", x, y, tested);
    }
    return 0;
}
