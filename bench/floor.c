/*
 * The floor for any program on the C runtime: the same read and write as
 * bonus_calculator, with nothing between them.
 */
#include <stdio.h>

int main(void)
{
    int amount = 0;

    if (scanf("%d", &amount) != 1)
        amount = 0;
    printf("%d", amount);
    return 0;
}
