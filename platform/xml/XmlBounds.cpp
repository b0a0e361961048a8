// Bounds of a transformation. libxslt has no time or memory limit of its own: its debugger hook
// runs before every instruction and can stop the transformation, the XPath context counts its
// steps, and allocations go through functions that count what the libraries hold and refuse what
// would pass the memory bound while a transformation runs.
#include "platform/xml/XmlDom.h"
#include "platform/xml/XmlLoadBounds.h"
#include "platform/xml/XmlState.h"

#include <libxml/xmlmemory.h>
#include <libxml/xpath.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <malloc.h>

using namespace xmldom;

namespace {

XsltLimits g_limits;
XmlLoadLimits g_loadLimits;

enum Tripped { None, Time, Memory, Steps };

// The one transformation being bounded (transformations do not nest).
struct WatchState {
    bool active = false;
    size_t limit = 0; // allocation total the libraries may reach
    std::chrono::steady_clock::time_point deadline;
    xsltTransformContextPtr ctxt = nullptr;
    Tripped tripped = None;
} g_watch;

size_t g_held = 0; // bytes the XML libraries hold (as far as this allocator has seen them)

// The one load being bounded: what the libraries may hold until it ends.
struct LoadWatch {
    bool active = false;
    bool refused = false;
    size_t limit = 0;
} g_load;

void Stop(Tripped why) {
    if (g_watch.tripped == None) g_watch.tripped = why;
    if (g_watch.ctxt) g_watch.ctxt->state = XSLT_STATE_STOPPED;
}

bool Refuse(size_t more) {
    if (g_load.active && g_held + more > g_load.limit) {
        g_load.refused = true;
        if (g_watch.active) Stop(Memory);
        return true;
    }
    if (!g_watch.active || g_held + more <= g_watch.limit) return false;
    Stop(Memory);
    return true;
}

void Took(void* p) {
    if (p) g_held += malloc_usable_size(p);
}

void Gave(void* p) {
    const size_t n = malloc_usable_size(p);
    g_held = g_held > n ? g_held - n : 0;
}

void* CountedMalloc(size_t n) {
    if (Refuse(n)) return nullptr;
    void* p = std::malloc(n);
    Took(p);
    return p;
}

void* CountedRealloc(void* p, size_t n) {
    const size_t old = p ? malloc_usable_size(p) : 0;
    if (n > old && Refuse(n - old)) return nullptr;
    void* q = std::realloc(p, n);
    if (!q) return nullptr;
    g_held = g_held > old ? g_held - old : 0;
    Took(q);
    return q;
}

void CountedFree(void* p) {
    if (!p) return;
    Gave(p);
    std::free(p);
}

char* CountedStrdup(const char* s) {
    const size_t n = std::strlen(s) + 1;
    char* p = static_cast<char*>(CountedMalloc(n));
    if (p) std::memcpy(p, s, n);
    return p;
}

// Runs before every instruction and template of a transformation that a bound watches.
void OnInstruction(xmlNodePtr, xmlNodePtr, xsltTemplatePtr, xsltTransformContextPtr ctxt) {
    if (!g_watch.active || ctxt != g_watch.ctxt) return;
    if (std::chrono::steady_clock::now() > g_watch.deadline) Stop(Time);
    if (ctxt->xpathCtxt && ctxt->xpathCtxt->opLimit && ctxt->xpathCtxt->opCount >= ctxt->xpathCtxt->opLimit)
        Stop(Steps);
}

int OnCall(xsltTemplatePtr, xmlNodePtr) {
    return 1;
}

void OnReturn() {}

} // namespace

XsltLimits GetXsltLimits() {
    return g_limits;
}

void SetXsltLimits(const XsltLimits& limits) {
    g_limits = limits;
}

XmlLoadLimits GetXmlLoadLimits() {
    return g_loadLimits;
}

void SetXmlLoadLimits(const XmlLoadLimits& limits) {
    g_loadLimits = limits;
}

CXmlLoadBound::CXmlLoadBound() : m_bOuter(!g_load.active) {
    if (!m_bOuter) return;
    g_load.active = true;
    g_load.refused = false;
    const size_t room = std::numeric_limits<size_t>::max() - g_held;
    g_load.limit = g_loadLimits.memoryBytes > room ? std::numeric_limits<size_t>::max()
                                                   : g_held + g_loadLimits.memoryBytes;
}

CXmlLoadBound::~CXmlLoadBound() {
    if (m_bOuter) g_load.active = false;
}

bool CXmlLoadBound::Exceeded() const {
    return g_load.refused;
}

namespace xmldom {

void InstallCountingAllocator() {
    xmlMemSetup(CountedFree, CountedMalloc, CountedRealloc, CountedStrdup);
}

CTransformBound::CTransformBound() {
    g_watch = WatchState();
    g_watch.limit = g_held + g_limits.bytes;
    g_watch.deadline =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(g_limits.seconds));
    g_watch.active = true;
    void* hooks[3] = {(void*)OnInstruction, (void*)OnCall, (void*)OnReturn};
    xsltSetDebuggerCallbacks(3, hooks);
    xsltSetDebuggerStatus(XSLT_DEBUG_RUN);
}

CTransformBound::~CTransformBound() {
    xsltSetDebuggerStatus(XSLT_DEBUG_NONE);
    g_watch.active = false;
    g_watch.ctxt = nullptr;
}

void CTransformBound::Watch(xsltTransformContextPtr ctxt) {
    g_watch.ctxt = ctxt;
    if (!ctxt) return;
    if (ctxt->xpathCtxt) ctxt->xpathCtxt->opLimit = g_limits.xpathSteps;
    if (g_limits.templateDepth > 0) ctxt->maxTemplateDepth = g_limits.templateDepth;
}

std::string CTransformBound::Exceeded() const {
    Tripped why = g_watch.tripped;
    if (why == None && g_watch.ctxt && g_watch.ctxt->xpathCtxt && g_watch.ctxt->xpathCtxt->opLimit &&
        g_watch.ctxt->xpathCtxt->opCount >= g_watch.ctxt->xpathCtxt->opLimit)
        why = Steps;
    char buf[160];
    switch (why) {
    case Time:
        snprintf(buf, sizeof buf, "The transformation was stopped after %g seconds.", g_limits.seconds);
        return buf;
    case Memory:
        snprintf(buf, sizeof buf, "The transformation was stopped: it needed more than %zu bytes of memory.",
                 g_limits.bytes);
        return buf;
    case Steps:
        snprintf(buf, sizeof buf, "The transformation was stopped after %lu XPath steps.",
                 g_limits.xpathSteps);
        return buf;
    default:
        return std::string();
    }
}

} // namespace xmldom
