#pragma once

#include <string>
#include <string_view>

struct AppContext;

// Eating the files dropped on the bowl, one per behaviour tick.

// Takes the oldest path off the EatQueue (nothing when empty), shows the full bowl, and when pet 1's
// satiety is within 1-100 puts it into the eating action, removes the item (destroyed when
// "强制删除" is on, otherwise moved to the trash) and changes the satiety by the food table; then shows
// the resting bowl again. An item that cannot be removed stays where it is; the satiety still changes.
// The removal runs on context.fileDisposal when there is one (in the order eaten), else before this
// returns.
void EatNextFile(AppContext &context);

// The satiety change for an eaten path: the first of "鸡腿" +10, "猪腿" +15, "烤全羊" +20, "QQ" -10,
// "bilibili" +50, "新建" +2 found anywhere in the path ("QQ" and "bilibili" in any letter case), else +1.
int FoodValue(std::string_view path);
