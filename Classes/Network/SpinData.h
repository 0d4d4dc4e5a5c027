// One spin result as the game-play service decides it, and its winning lines.
#pragma once

#include <vector>

// One winning line of one result.
struct Combination {
    // Per reel, the row (0 on top) through which the line runs.
    std::vector<int> winLine;
    // Per reel, 1 when that reel's symbol belongs to this win.
    std::vector<int> lineChoose;
    int win = 0;
    // The winning symbol id.
    int element = 0;
    int lineIndex = 0;
};

// One result: the ordinary spin, or one respin or slide after it. Matrices are indexed by reel,
// then by row, row 0 on top.
struct SpinData {
    int win = 0;
    // A result wins when win + extraTotalWin is at least 1.
    int extraTotalWin = 0;
    int respinWin = 0;
    // Total win of the spin up to and including this result.
    int totalWin = 0;
    std::vector<std::vector<int>> matrix;
    std::vector<Combination> combinations;
    std::vector<std::vector<int>> choose;
    std::vector<std::vector<int>> scatterMatrix;
    std::vector<std::vector<int>> scatterChoose;
    bool isWinScatter = false;
    std::vector<std::vector<int>> wildMatrix;
    std::vector<std::vector<int>> special;
    std::vector<std::vector<int>> collectionMatrix;
    int collectionCount = 0;
    int freeCount = 0;
    int winFreeCount = 0;
};
