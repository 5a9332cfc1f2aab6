// What the program says of itself (its facts, from its worker: its window,
// pixel sizes, delays, palette, tool table, the circle's and the ellipse's
// point names), kept once known for the texts that are made from them.
const facts = { tools: [], circlePoints: [], ellipsePoints: [] };

export function useFacts(said) { Object.assign(facts, said); }

// A tool's row of the program's tool table, by its name.
export const toolFacts = (name) => facts.tools.find((tool) => tool.name === name) || {};

// The tool's name as its button says it ("Line" for line).
export const toolTitle = (name) => toolFacts(name).title || name;

// The names of the circle's eight symmetric points, in the order it plots them.
export const circlePointNames = () => facts.circlePoints;

// The names of the ellipse's four symmetric points, in the order it plots them.
export const ellipsePointNames = () => facts.ellipsePoints;
