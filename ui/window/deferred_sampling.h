// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A tick's sampling, done at the tick while its page is shown, else once its curves are needed
// (the chart shown, a point read), with the inputs the tick had: a page behind the other ticks on
// without computing curves that nobody sees, and what is drawn or read later is exactly what the
// tick would have given.
#include <functional>
#include <optional>
#include <utility>

namespace kymalo {

template <typename Inputs>
class DeferredSampling {
public:
    explicit DeferredSampling(std::function<void(const Inputs&)> sample)
        : mSample(std::move(sample))
    { }

    // Keeps the tick's inputs, and samples them at once where the curves are shown.
    void tick(const Inputs& inputs, bool shown)
    {
        mDue = inputs;
        if (shown)
            fill();
    }

    // Samples the last tick's inputs, where they are still waiting; does nothing otherwise.
    void fill()
    {
        if (!mDue)
            return;
        // Taken before sampling: the series being filled may ask for their points, and so for
        // this, again.
        const Inputs inputs = *mDue;
        mDue.reset();
        mSample(inputs);
    }

private:
    std::function<void(const Inputs&)> mSample;
    std::optional<Inputs> mDue;
};

}  // namespace kymalo
