#pragma once
// Placement values of the layout control: how an item or group sits in its group, where an
// item's caption stands, and in which direction a group lays out its children.

namespace casedesk::ui {

enum AlignHorz { ahLeft, ahCenter, ahRight, ahClient };
enum AlignVert { avTop, avCenter, avBottom, avClient };
enum CaptionLayout { clLeft, clTop, clRight, clBottom };
enum class LayoutDirection { Vertical, Horizontal, Tabbed };

}  // namespace casedesk::ui
