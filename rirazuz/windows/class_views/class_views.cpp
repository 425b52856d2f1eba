/*
 * Registers the makers of all five class views by passing the same session to each view's own
 * registration function.
 */
#include "class_views.h"

#include "absences_view.h"
#include "keys_view.h"
#include "segments_view.h"
#include "presences_view.h"
#include "units_view.h"

void enregistrerVuesClasses(Session& session) {
    enregistrerVuePresences(session);
    enregistrerVueAbsences(session);
    enregistrerVueUce(session);
    enregistrerVueCles(session);
    enregistrerVueSegments(session);
}
