#pragma once
#include <cstdint>

// The four sides of a box on the play field: ue the top, shita the bottom,
// hidari the left, migi the right. y grows downwards, so the bottom and the
// right are the sides a coordinate grows towards.
enum class BoxSide : std::uint8_t { Ue, Shita, Hidari, Migi };

constexpr BoxSide opposite(BoxSide s)
{
    switch (s) {
    case BoxSide::Ue: return BoxSide::Shita;
    case BoxSide::Shita: return BoxSide::Ue;
    case BoxSide::Hidari: return BoxSide::Migi;
    case BoxSide::Migi: break;
    }
    return BoxSide::Hidari;
}

// The two sides of an axis, the top or the left one first.
struct BoxAxis {
    BoxSide low, high;
};
inline constexpr BoxAxis kUpDown{BoxSide::Ue, BoxSide::Shita};
inline constexpr BoxAxis kLeftRight{BoxSide::Hidari, BoxSide::Migi};

constexpr bool isVertical(BoxSide s) { return s == BoxSide::Ue || s == BoxSide::Shita; }

// +1 for the bottom and the right, -1 for the top and the left.
constexpr int outward(BoxSide s) { return s == BoxSide::Shita || s == BoxSide::Migi ? 1 : -1; }

// Whether a lies at or beyond b, going towards side s.
template <class A, class B>
constexpr bool atOrBeyond(BoxSide s, A a, B b)
{
    return outward(s) > 0 ? a >= b : a <= b;
}
// Whether a lies strictly beyond b, going towards side s.
template <class A, class B>
constexpr bool beyond(BoxSide s, A a, B b)
{
    return outward(s) > 0 ? a > b : a < b;
}

// The hit box of a clip that stands on its centre: whole-number centre and
// edges from the halves of the box. Shared by the stage objects and the
// player; Self provides x, y (the centre) and the halves myWidthHarf and
// myHeightHarf.
template <class Self>
class HitBox {
public:
    int getX() const { return static_cast<int>(self().x); }
    int getY() const { return static_cast<int>(self().y); }
    int getUe() const { return getY() - self().myHeightHarf; }
    int getShita() const { return getY() + self().myHeightHarf; }
    int getHidari() const { return getX() - self().myWidthHarf; }
    int getMigi() const { return getX() + self().myWidthHarf; }

    int edge(BoxSide s) const
    {
        switch (s) {
        case BoxSide::Ue: return getUe();
        case BoxSide::Shita: return getShita();
        case BoxSide::Hidari: return getHidari();
        case BoxSide::Migi: break;
        }
        return getMigi();
    }
    // The centre on the axis of side s.
    int centre(BoxSide s) const { return isVertical(s) ? getY() : getX(); }

private:
    const Self& self() const { return static_cast<const Self&>(*this); }
};
