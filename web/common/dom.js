// The page's elements, by id.
export const $ = (id) => document.getElementById(id);

// A new element of tag with properties (textContent, className, ...).
export const element = (tag, properties = {}) => Object.assign(document.createElement(tag), properties);
