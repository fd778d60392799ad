// The shared reference counting and interface lookup of the object model.
#include "platform/com/ComObject.h"

#include <gtest/gtest.h>

namespace {

const Guid kOtherIid(QStringLiteral("{6A1B4C2E-0D7F-4E55-9B1A-2F3C4D5E6F70}"));

// Two interfaces, a third iid served by the second, and a flag set when the
// object is freed.
class TwoFaced final : public ComObject<TwoFaced, IQbViewObject, IQbObjectSafety>
{
public:
    explicit TwoFaced(bool *freed) : m_freed(freed) {}
    HResult GetWidget(QWidget **) override { return E_NOTIMPL; }
    HResult GetInterfaceSafetyOptions(const Guid &, std::uint32_t *, std::uint32_t *) override { return E_NOTIMPL; }
    HResult SetInterfaceSafetyOptions(const Guid &, std::uint32_t, std::uint32_t) override { return E_NOTIMPL; }

private:
    friend ComObject;
    ~TwoFaced() override { *m_freed = true; }
    void *queryOther(const Guid &iid) { return iid == kOtherIid ? static_cast<IQbObjectSafety *>(this) : nullptr; }
    bool *m_freed;
};

// Owned by its creator: the last release frees nothing.
class Kept final : public ComObject<Kept, IQbViewObject>
{
public:
    ~Kept() override = default;
    void lastReleased() { ++lastReleases; }
    HResult GetWidget(QWidget **) override { return E_NOTIMPL; }
    int lastReleases = 0;
};

TEST(ComObject, AnswersItsInterfacesAndCountsTheReferencesItHandsOut)
{
    bool freed = false;
    auto *object = new TwoFaced(&freed);
    IQbViewObject *view = object;
    IQbObjectSafety *safety = object;

    struct Case
    {
        Guid iid;
        void *expected;
    } cases[] = {{IQbUnknown::iid(), view},       {IQbViewObject::iid(), view}, {IQbObjectSafety::iid(), safety},
                 {kOtherIid, safety},              {IQbDispatch::iid(), nullptr}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.iid.toString().toStdString());
        void *p = reinterpret_cast<void *>(1);
        EXPECT_EQ(object->QueryInterface(c.iid, &p), c.expected ? S_OK : E_NOINTERFACE);
        EXPECT_EQ(p, c.expected);
    }
    EXPECT_EQ(object->QueryInterface(IQbUnknown::iid(), nullptr), E_POINTER);

    // One reference from the creator and four from the lookups that answered.
    for (int held = 5; held > 1; --held)
        EXPECT_EQ(object->Release(), std::uint32_t(held - 1));
    EXPECT_FALSE(freed);
    EXPECT_EQ(safety->Release(), 0u); // through any interface
    EXPECT_TRUE(freed);
}

TEST(ComObject, AnObjectOwnedElsewhereSurvivesItsLastRelease)
{
    Kept kept;
    ComPtr<IQbViewObject> held = queryPtr<IQbViewObject>(&kept);
    ASSERT_TRUE(held);
    held.reset();
    EXPECT_EQ(kept.lastReleases, 0);
    EXPECT_EQ(kept.Release(), 0u);
    EXPECT_EQ(kept.lastReleases, 1);
}

} // namespace
