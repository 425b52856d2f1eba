/*
 * Passes the session to the presences registration, then to the absences one.
 */
#include "class_views.h"

#include "absences_view.h"
#include "presences_view.h"

void enregistrerVuesClasses(Session& session) {
    enregistrerVuePresences(session);
    enregistrerVueAbsences(session);
}
