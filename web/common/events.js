// The few things modules made earlier tell modules made later, where each
// needs the other (a real cycle): each event is named when the events are
// made, and a listener is heard in the order it was added. emit gives back
// what the listeners gave, for an event whose teller waits on them.
export function createEvents(names) {
  const listeners = new Map(names.map((name) => [name, []]));
  const of = (name) => {
    if (!listeners.has(name)) throw new Error(`no event ${name}`);
    return listeners.get(name);
  };
  return {
    on(name, listener) { of(name).push(listener); },
    emit: (name, ...args) => of(name).map((listener) => listener(...args)),
  };
}
