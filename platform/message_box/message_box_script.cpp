/*
 * Answers each message box request and records it together with its answer. One mutex-guarded
 * state holds the presenter, the queued answers and the record. A request goes to the presenter if
 * one is set, otherwise it takes the oldest queued answer, and failing that the default computed
 * from the type bits.
 */
#include "platform/message_box/message_box_script.h"

#include <deque>
#include <mutex>

#include "platform/message_box.h"

namespace platform {
namespace {

struct MessageBoxState {
    std::mutex lock;
    MessageBoxPresenter presenter;
    std::deque<int> script;
    std::vector<MessageBoxRecord> record;
};

MessageBoxState& State()
{
    static MessageBoxState state;
    return state;
}

} // namespace

MessageBoxPresenter SetMessageBoxPresenter(MessageBoxPresenter presenter)
{
    std::lock_guard guard(State().lock);
    std::swap(State().presenter, presenter);
    return presenter;
}

int DefaultMessageBoxAnswer(UINT type)
{
    // Rows follow the MB_ type values 0 to 5; shorter boxes repeat their last button, so
    // MB_OKCANCEL with MB_DEFBUTTON3 still gives IDCANCEL.
    static const int buttons[][3] = {
        {IDOK, IDOK, IDOK},            // MB_OK
        {IDOK, IDCANCEL, IDCANCEL},    // MB_OKCANCEL
        {IDABORT, IDRETRY, IDIGNORE},  // MB_ABORTRETRYIGNORE
        {IDYES, IDNO, IDCANCEL},       // MB_YESNOCANCEL
        {IDYES, IDNO, IDNO},           // MB_YESNO
        {IDRETRY, IDCANCEL, IDCANCEL}, // MB_RETRYCANCEL
    };
    UINT kind = type & MB_TYPEMASK;
    if (kind > 5)
        kind = 0;
    // MB_YESNO | MB_DEFBUTTON2 is 0x104: kind 4, which 1, so IDNO.
    UINT which = ((type & MB_DEFMASK) >> 8) & 3;
    if (which > 2)
        which = 0;
    return buttons[kind][which];
}

int PresentMessageBox(const MessageBoxRequest& request)
{
    MessageBoxPresenter presenter;
    int answer = 0;
    {
        std::lock_guard guard(State().lock);
        // Copied under the lock, so replacing the presenter during the call cannot destroy the
        // function being run.
        presenter = State().presenter;
        if (!presenter) {
            if (State().script.empty()) {
                answer = DefaultMessageBoxAnswer(request.type);
            } else {
                answer = State().script.front();
                State().script.pop_front();
            }
        }
    }
    // The presenter may run a modal loop of its own, so it is called without the lock held.
    if (presenter)
        answer = presenter(request);
    // Recorded only once answered, so a box opened from inside the presenter comes before the
    // outer one.
    std::lock_guard guard(State().lock);
    State().record.push_back({request, answer});
    return answer;
}

void QueueMessageBoxAnswer(int answer)
{
    std::lock_guard guard(State().lock);
    State().script.push_back(answer);
}

void ClearMessageBoxScript()
{
    std::lock_guard guard(State().lock);
    State().script.clear();
}

const std::vector<MessageBoxRecord>& RecordedMessageBoxes() { return State().record; }

void ClearRecordedMessageBoxes()
{
    std::lock_guard guard(State().lock);
    State().record.clear();
}

} // namespace platform
