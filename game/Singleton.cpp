/*
 * Keeps one shared holder, built on the first getInstance call.
 */
#include "game/Singleton.h"

Singleton* Singleton::getInstance() {
    static Singleton instance;
    return &instance;
}
