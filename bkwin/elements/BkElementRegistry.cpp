/*
 * Keeps the process-wide map from handle to element and the radio groups, all behind one mutex.
 * Elements register to get a handle and are looked up or removed by it. Radio elements join groups
 * by name. SelectRadio checks one member and unchecks the others while holding the lock, and
 * returns the elements it changed.
 */
#include "bkwin/elements/BkElementRegistry.h"

#include "bkwin/elements/BkWindow.h"

#include <algorithm>

ElementRegistry& ElementRegistry::Instance() {
    // A function-local static is built once, on first call, and C++ makes that construction
    // thread-safe.
    static ElementRegistry registry;
    return registry;
}

std::uint32_t ElementRegistry::Register(CBkWindow* element) {
    std::lock_guard guard(m_lock);
    // Pre-increment from 0 makes the first handle 1, so 0 never names an element.
    const std::uint32_t handle = ++m_counter;
    m_elements.emplace(handle, element);
    return handle;
}

CBkWindow* ElementRegistry::Lookup(std::uint32_t handle) const {
    std::lock_guard guard(m_lock);
    const auto found = m_elements.find(handle);
    return found == m_elements.end() ? nullptr : found->second;
}

void ElementRegistry::Unregister(std::uint32_t handle) {
    std::lock_guard guard(m_lock);
    m_elements.erase(handle);
}

void ElementRegistry::JoinRadioGroup(const std::string& group, std::uint32_t radio) {
    std::lock_guard guard(m_lock);
    // Joining twice stores the handle twice; LeaveRadioGroup's std::erase removes every copy.
    m_radioGroups[group].push_back(radio);
}

void ElementRegistry::LeaveRadioGroup(const std::string& group, std::uint32_t radio) {
    std::lock_guard guard(m_lock);
    const auto found = m_radioGroups.find(group);
    if (found == m_radioGroups.end()) {
        return;
    }
    std::erase(found->second, radio);
    // An emptied group's name is dropped, so the map holds only groups that still have members.
    if (found->second.empty()) {
        m_radioGroups.erase(found);
    }
}

std::vector<CBkWindow*> ElementRegistry::SelectRadio(const std::string& group,
                                                     std::uint32_t radio) {
    std::lock_guard guard(m_lock);
    std::vector<CBkWindow*> cleared;
    const auto self = m_elements.find(radio);
    if (self != m_elements.end()) {
        // The radio is checked even when its group is unknown.
        self->second->state |= STATE_CHECKED;
    }
    const auto members = m_radioGroups.find(group);
    if (members == m_radioGroups.end()) {
        return cleared;
    }
    for (std::uint32_t member : members->second) {
        const auto found = m_elements.find(member);
        // Skips the selected radio itself and handles whose elements are no longer registered.
        if (member == radio || found == m_elements.end()) {
            continue;
        }
        CBkWindow* other = found->second;
        if (other->state & STATE_CHECKED) {
            other->state &= ~STATE_CHECKED;
            cleared.push_back(other);
        }
    }
    return cleared;
}

CBkWindow* ElementRegistry::FindElementById(std::int32_t id, HWND host) const {
    std::lock_guard guard(m_lock);
    CBkWindow* first = nullptr;
    std::uint32_t firstHandle = 0;
    // The unordered map has no order, so the smallest handle, which belongs to the earliest
    // registered element, is tracked by hand. For example, with id 5 under handles 7 and 3, the
    // element of handle 3 is returned.
    for (const auto& [handle, element] : m_elements) {
        if (element->id == id && (!host || element->hostWindow == host) &&
            (!first || handle < firstHandle)) {
            first = element;
            firstHandle = handle;
        }
    }
    return first;
}
