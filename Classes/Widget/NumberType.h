// How a number label writes its value.
#pragma once

enum NumberType {
    NUMBER_PLAIN = 1,
    NUMBER_COINS = 2,
    NUMBER_COINS2 = 3,
    // "$ " and the number.
    NUMBER_DOLLAR = 4,
};
